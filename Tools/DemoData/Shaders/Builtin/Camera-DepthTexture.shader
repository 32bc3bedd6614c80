// The camera depth texture: every object whose shader's "RenderType" is one below writes its
// depth, and on devices whose depth textures are colour textures also the window depth (0 at the
// near plane, 1 at the far plane) into every colour channel.
Shader "Hidden/Camera-DepthTexture" {
	SubShader {
		Tags { "RenderType" = "Opaque" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
void main ()
{
  gl_FragData[0] = vec4 (gl_FragCoord.z);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
}
#endif
#ifdef FRAGMENT
out highp vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4 (gl_FragCoord.z);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
