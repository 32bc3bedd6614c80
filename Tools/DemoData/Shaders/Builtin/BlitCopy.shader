// Copies a texture to the target unchanged: image filters and the app shell's blits.
Shader "Hidden/BlitCopy" {
	Properties {
		_MainTex ("Texture", any) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragData[0] = texture2D (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
in mediump vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  _glesFragColor = texture (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
	Fallback Off
}
