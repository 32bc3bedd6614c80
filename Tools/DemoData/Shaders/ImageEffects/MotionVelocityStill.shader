// What the motion blur's hidden camera draws its own-motion layers with: their pixels moving with
// the camera, velocity 0, whatever the camera's own motion.
Shader "Hidden/ImageEffects/MotionVelocityStill" {
	SubShader {
		Pass {
			Cull Off ZTest LEqual ZWrite On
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
  gl_FragColor = vec4 (0.0, 0.0, 0.0, 1.0);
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
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = vec4 (0.0, 0.0, 0.0, 1.0);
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
