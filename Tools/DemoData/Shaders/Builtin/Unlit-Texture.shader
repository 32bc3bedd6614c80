// A texture without lighting; a fixed-function stage where programs cannot run.
Shader "Unlit/Texture" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		LOD 100
		Pass {
			Name "BASE"
			Lighting Off
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_FragColor = texture2D (_MainTex, xlv_TEXCOORD0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_MainTex_ST]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _MainTex_ST;
out mediump vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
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
	SubShader {
		Tags { "Queue" = "Geometry" "RenderType" = "Opaque" }
		LOD 100
		Pass {
			Name "BASE"
			Lighting Off
			SetTexture [_MainTex] { Combine texture }
		}
	}
}
